#pragma once
// Qt's own texts (the log's Copy and Select All, the file box) in the language of the program's
// texts, and what the window program says to --help and --version.

#include <QTranslator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/language.h"

namespace shotdater {

// Loads Qt's translations for language and installs them in the running application; nothing
// for English, Qt's own language, or where the system has no translations of Qt (the window is
// then in the program's language but for Qt's few own texts). Keep the result while the window
// lives.
std::unique_ptr<QTranslator> InstallQtTranslations(Language language);

// The window program's answer to --help or --version among its arguments (the program name
// left out), written to out; nothing when it is to start its window.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out);

}  // namespace shotdater
