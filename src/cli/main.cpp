#include <clocale>
#include <iostream>

#include "cli.h"
#include "platform/datetime.h"

int main(int argc, char** argv) {
  // Dates in the log follow the user's regional settings; extension case follows the locale.
  std::setlocale(LC_ALL, "");
  shotdater::SetFormatSettings(shotdater::LoadFormatSettings());
  std::ios::sync_with_stdio(false);
  return shotdater::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
