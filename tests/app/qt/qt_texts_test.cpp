// Qt's own texts in the window's language, and the window program's --help and --version.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <array>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/qt/qt_texts.h"
#include "shotdater_version.h"

namespace shotdater {
namespace {

QStringList MenuTexts(QPlainTextEdit& edit) {
  // Text and a selection give the menu's Copy entry something to act on.
  edit.setPlainText(QStringLiteral("a line"));
  edit.selectAll();
  // The caller owns the menu. A new one is built on each call, so its texts come from the
  // translators installed at that moment.
  const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    // The text may carry its shortcut after a tab, so "&Copy\tCtrl+C" is cut to "&Copy".
    if (!action->isSeparator()) texts << action->text().section(QChar('\t'), 0, 0);
  }
  return texts;
}

TEST(QtTexts, TheLogsOwnMenuSpeaksTheWindowsLanguage) {
  QPlainTextEdit edit;
  const QStringList english = MenuTexts(edit);
  ASSERT_TRUE(english.contains(QStringLiteral("&Copy"))) << english.join('|').toStdString();
  // Qt's built-in texts are English already, so there is no translator to install and null is no
  // failure here.
  EXPECT_EQ(InstallQtTranslations(Language::kEnglish), nullptr);
  {
    // The caller keeps the translation alive: destroying a QTranslator removes it from the
    // application, which the check after this block relies on.
    const std::unique_ptr<QTranslator> japanese = InstallQtTranslations(Language::kJapanese);
    ASSERT_NE(japanese, nullptr) << "the tests need qt6-translations-l10n";
    const QStringList texts = MenuTexts(edit);
    EXPECT_FALSE(texts.contains(QStringLiteral("&Copy"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.join('|').contains(QStringLiteral("コピー")))
        << texts.join('|').toStdString();
  }
  // Gone with its translator.
  EXPECT_TRUE(MenuTexts(edit).contains(QStringLiteral("&Copy")));
}

TEST(QtTexts, HelpAndVersionAnswerAndEverythingElseOpensTheWindow) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> status;
    std::string outStart;
  };
  // An empty status means that the window should open. Qt's own options may stand before
  // --version, but after "--" even --help is no longer taken as an option.
  const std::array<Case, 7> cases{{
      {{"--help"}, 0, "Usage: shotdater "},
      {{"-h"}, 0, "Usage: shotdater "},
      {{"--version"}, 0, std::string("shotdater ") + kVersion + "\n"},
      {{"-platform", "offscreen", "--version"}, 0, "shotdater "},
      {{}, std::nullopt, ""},
      {{"-platform", "offscreen"}, std::nullopt, ""},
      {{"--", "--help"}, std::nullopt, ""},
  }};
  for (const Case& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(AnswerCommandLine(c.args, out), c.status) << testing::PrintToString(c.args);
    EXPECT_TRUE(out.str().starts_with(c.outStart)) << out.str();
    // Every text starts with an empty string, so the check above proves nothing for these cases.
    // This one makes sure that nothing was printed.
    if (!c.status) {
      EXPECT_EQ(out.str(), "");
    }
  }
}

}  // namespace
}  // namespace shotdater
