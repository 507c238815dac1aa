// Qt's own texts in Japanese: the standard dialogs speak the program's
// language whatever the system locale.
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <gtest/gtest.h>

#include "ui/startup.h"

namespace kelmu {
namespace {

TEST(QtTranslations, StandardDialogsSpeakJapanese) {
  ASSERT_TRUE(InstallQtTranslations(*qApp));
  // The file dialog's columns.
  QFileDialog dlg;
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(view, nullptr);
  QStringList columns;
  for (int i = 0; i < view->model()->columnCount(); ++i)
    columns << view->model()->headerData(i, Qt::Horizontal).toString();
  EXPECT_EQ(columns.value(0), QStringLiteral("名前"));
  EXPECT_FALSE(columns.contains(QStringLiteral("Name")));
  EXPECT_FALSE(columns.contains(QStringLiteral("Size")));
  EXPECT_FALSE(columns.contains(QStringLiteral("Date Modified")));
  // Texts of the print dialog come from the same file.
  EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
}

}  // namespace
}  // namespace kelmu
