/*
 * Builds a fixed-size modal dialog with one check box. The box is read from the [DANMEN] To
 * setting when the dialog is built and is written back only through Close, which the OK button
 * calls. The header's empty reject leaves Close as the only way out. A failed write still ends the
 * dialog, as Rejected rather than Accepted, so the caller can tell the two apart.
 */
#include "ui/options_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "design/datafile.h"
#include "design/options.h"
#include "design/settings_values.h"
#include "printing/window_helpers.h"
#include "ui/qtfileui.h"

namespace kelmu {

OptionsDialog::OptionsDialog(SettingsValues& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  setObjectName(QStringLiteral("OptionsDialog"));
  setWindowTitle(QStringLiteral("ｵﾌﾟｼｮﾝ"));
  // CustomizeWindowHint with only the title hint leaves the frame without a close box, in line
  // with reject doing nothing.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  CentreAndEndWaitOnFirstShow(this);

  bondStressBox_ = new QCheckBox(this);
  bondStressBox_->setObjectName(QStringLiteral("bondStressBox"));
  bondStressBox_->setAccessibleName(QStringLiteral("帳票「断面の計算」で付着応力τoの検討を出力する。"));
  // The caption starts just right of the box's own indicator, so the long text is a separate
  // word-wrapped label tied to the box rather than the box's own text.
  const int boxWidth = bondStressBox_->sizeHint().width();
  bondStressBox_->setGeometry(TwipsToPx(120), TwipsToPx(120), boxWidth, bondStressBox_->sizeHint().height());
  auto* caption = new QLabel(
      QStringLiteral("帳票「断面の計算」で付着応力τoの検討を出力する。"
                     "　　　　　　　　　　　　　　※帳票のみに反映されます"),
      this);
  caption->setObjectName(QStringLiteral("bondStressCaption"));
  caption->setWordWrap(true);
  caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  caption->setGeometry(TwipsToPx(120) + boxWidth + 2, TwipsToPx(120), TwipsToPx(3135) - boxWidth - 2, TwipsToPx(735) + 12);
  AttachCaption(caption, bondStressBox_);

  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setObjectName(QStringLiteral("okButton"));
  okButton_->setGeometry(TwipsToPx(2280), TwipsToPx(1080), TwipsToPx(1095), TwipsToPx(375));
  okButton_->setDefault(true);
  okButton_->setAutoDefault(true);
  connect(okButton_, &QPushButton::clicked, this, [this] { Close(); });

  setFixedSize(TwipsToPx(3510), TwipsToPx(1575));

  // Read last, once every control exists; "0" is passed as the fallback for the stored value.
  bondStressBox_->setChecked(BondStressOn(ReadSetting(settings_, "DANMEN", "To", "0")));
}

bool OptionsDialog::Close() {
  const char* value = bondStressBox_->isChecked() ? "1" : "0";
  // WriteDialogSettings shows any warning or notice itself; a failed write ends the dialog as
  // Rejected instead of accepting it.
  if (!WriteDialogSettings(this, settings_, [&] { return WriteSetting(settings_, "DANMEN", "To", value); })) {
    done(QDialog::Rejected);
    return false;
  }
  accept();
  return true;
}

}  // namespace kelmu
