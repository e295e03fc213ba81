/*
 * Loads Qt's own Japanese texts and answers --help and --version; an empty result, a null pointer
 * or nullopt, tells the caller that there was nothing to install or to answer.
 */
#include "app/qt/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "shotdater_version.h"

namespace shotdater {

std::unique_ptr<QTranslator> InstallQtTranslations(Language language) {
  if (language != Language::kJapanese) return nullptr;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return nullptr;
  }
  // The application keeps only the pointer and does not own it; destroying the returned translator
  // takes the texts out again.
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out) {
  for (const std::string& arg : args) {
    // Arguments after "--" are not looked at. Before it the first match decides, and unknown
    // arguments are passed over.
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      out << "Usage: shotdater [--help] [--version]\n"
             "Opens the Shotdater window: drop photos and folders onto it to set each photo's\n"
             "last-modified time to the shot time stored in it. The window takes no files on\n"
             "its command line; shotdater-cli does (see shotdater-cli --help and\n"
             "man shotdater-cli, also for --dry-run and --restore).\n"
             "\n"
             "  --help     show this help\n"
             "  --version  show the version\n";
      return 0;
    }
    if (arg == "--version") {
      out << "shotdater " << kVersion << '\n';
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace shotdater
