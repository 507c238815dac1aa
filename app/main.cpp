// kelmu: structural design of a reinforced-concrete U-shaped open channel.
#include <cstdio>

#include <QApplication>

#include "app/report_sections.h"
#include "ui/japanese.h"
#include "ui/mainwindow.h"
#include "ui/messages.h"
#include "ui/startup.h"

int main(int argc, char* argv[]) {
  kelmu::JapaneseLocale japanese;
  QApplication app(argc, argv);
  japanese.Settle();
  QApplication::setApplicationName(QStringLiteral("kelmu"));
  kelmu::InstallQtTranslations(app);
  kelmu::InstallProgramTranslations(app);
  kelmu::QtMessageHook hook;
  // Missing fonts are reported on stderr and in a dialog with one OK button, and start-up still
  // goes on.
  if (!kelmu::InstallJapaneseFonts()) {
    std::fputs(kelmu::kMissingFontsMessage, stderr);
    std::fputs("\n", stderr);
    hook.Show(nullptr, kelmu::MessageIcon::Exclamation, QStringLiteral("kelmu"),
              QString::fromUtf8(kelmu::kMissingFontsMessage), kelmu::MessageButtons::Ok);
  }
  kelmu::KelmuProgram program(hook);
  // The same table the PDF program builds, set before Start runs.
  program.App().ReportSections = kelmu::BuildReportSections();
  // Any outcome other than Running ends the program with 0, without showing the window or entering
  // the event loop.
  if (program.Start() != kelmu::KelmuProgram::Outcome::Running) return 0;
  program.Window()->show();
  return app.exec();
}
