// Japanese everywhere on a machine whose locale is the Debian default C.UTF-8:
// the default locale, the file dialog's sizes, types and dates, and the
// printer-setup dialog's texts that Qt's own Japanese leaves in English.
// Its own main(): the locale is settled around the making of the application.
#include <cstdlib>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include "ui/japanese.h"
#include "ui/printercheck.h"
#include "ui/startup.h"

namespace kelmu {
namespace {

TEST(JapaneseLocale, DefaultAndMachineLocaleReadAsJapaneseEnvironmentKept) {
  EXPECT_EQ(QLocale().language(), QLocale::Japanese);
  EXPECT_EQ(QLocale().territory(), QLocale::Japan);
  EXPECT_EQ(QLocale::system().language(), QLocale::Japanese);
  // The programs started from this one see the machine's own settings.
  EXPECT_STREQ(std::getenv("LC_TIME"), "C.UTF-8");
  EXPECT_EQ(std::getenv("LC_NUMERIC"), nullptr);
  EXPECT_EQ(std::getenv("LC_MESSAGES"), nullptr);
  EXPECT_EQ(std::getenv("LC_ALL"), nullptr);
  EXPECT_STREQ(std::getenv("LANG"), "C.UTF-8");
  // Number texts that pass through Qt keep their ASCII form.
  EXPECT_EQ(QString::number(1234.5), QStringLiteral("1234.5"));
}

TEST(JapaneseLocale, FileDialogShowsSizeTypeAndDateInJapanese) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath(QStringLiteral("a.txt")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("hello world\n");
  file.close();
  QFileDialog dlg(nullptr, QString(), dir.path());
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setViewMode(QFileDialog::Detail);
  auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(view, nullptr);
  auto* model = dlg.findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitFor([&] {
    const QModelIndex i = model->index(dir.filePath(QStringLiteral("a.txt")), 3);
    return i.isValid() && !i.data().toString().isEmpty();
  }));
  const QString path = dir.filePath(QStringLiteral("a.txt"));
  EXPECT_EQ(model->index(path, 1).data().toString(), QStringLiteral("12 バイト"));
  EXPECT_EQ(model->index(path, 2).data().toString(), QStringLiteral("平文テキストドキュメント"));
  const QString date = model->index(path, 3).data().toString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$")).match(date).hasMatch())
      << date.toStdString();
}

// The texts of a dialog's labels, buttons, group boxes, tabs and combo items.
QStringList ShownTexts(const QWidget& root) {
  QStringList texts;
  for (const QWidget* w : root.findChildren<QWidget*>()) {
    if (auto* l = qobject_cast<const QLabel*>(w)) texts << l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) texts << b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) texts << g->title();
    if (auto* t = qobject_cast<const QTabWidget*>(w))
      for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
    if (auto* c = qobject_cast<const QComboBox*>(w); c && c->objectName() != QLatin1String("pageSizeCombo"))
      for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    if (!w->toolTip().isEmpty()) texts << w->toolTip();
  }
  texts.removeAll(QString());
  return texts;
}

// English words on what the user reads; PDF, OK and the units are names.
QStringList EnglishTexts(const QStringList& texts) {
  const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  QStringList english;
  for (const QString& t : texts) {
    QString rest = t;
    for (const char* name : {"PDF", "OK", "mm", "in", "pt", "pc", "DD", "CC"}) rest.remove(QString::fromLatin1(name));
    if (word.match(rest).hasMatch()) english << t;
  }
  return english;
}

TEST(PrinterSetup, DialogSpeaksJapanese) {
  // Qt's PDF printer: the dialog as on a machine without a printer.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  QPrintDialog dlg(&printer);
  PrepareSetupDialog(dlg);
  dlg.show();
  QStringList texts = ShownTexts(dlg);
  for (const char* word : {"両面印刷", "オフ", "長辺とじ", "短辺とじ", "ページ指定"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(word))) << word;

  // The properties dialog, opened by its button and modal: read and closed
  // from the event loop.
  auto* properties = dlg.findChild<QPushButton*>(QStringLiteral("properties"));
  ASSERT_NE(properties, nullptr);
  QStringList propertyTexts;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != &dlg && w->isVisible() && qobject_cast<QDialog*>(w)) {
        propertyTexts = ShownTexts(*w);
        static_cast<QDialog*>(w)->reject();
      }
    }
  });
  properties->click();
  EXPECT_TRUE(propertyTexts.contains(QStringLiteral("詳細設定")));
  texts << propertyTexts;
  for (const char* english : {"Pages", "Double Sided Printing", "Off", "Long side binding",
                              "Short side binding", "Advanced"})
    EXPECT_FALSE(texts.contains(QString::fromLatin1(english))) << english;
  EXPECT_EQ(EnglishTexts(texts), QStringList());
}

}  // namespace
}  // namespace kelmu

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The machine as Debian sets it up; LC_TIME set, LC_NUMERIC not.
  setenv("LANG", "C.UTF-8", 1);
  setenv("LC_TIME", "C.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LC_NUMERIC");
  unsetenv("LC_MESSAGES");
  ::testing::InitGoogleTest(&argc, argv);
  kelmu::JapaneseLocale japanese;
  QApplication app(argc, argv);
  japanese.Settle();
  kelmu::InstallJapaneseFonts();
  kelmu::InstallQtTranslations(app);
  kelmu::InstallProgramTranslations(app);
  return RUN_ALL_TESTS();
}
