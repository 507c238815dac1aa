/*
 * Holds the comment editing and the file information dialog. CleanComment is the single filter: it
 * drops commas, control characters, DEL, line and paragraph separators and any character the
 * Shift_JIS data file cannot encode, then stops at kCommentMaxLength code points. CommentEdit
 * applies that filter in three places: typed keys are refused whole, pasted text is trimmed to the
 * room left, and Enforce rewrites whatever still gets in. FileInfoDialog fills its boxes from the
 * shared state on construction and on each show. Ok writes the comment back only when the user
 * changed it.
 */
#include "ui/file_info_dialog.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

#include "design/cp932.h"
#include "printing/window_helpers.h"

namespace kelmu {

namespace {

bool Allowed(char32_t c) {
  if (c == U',' || c == U'\r' || c == U'\n' || c == 0x2028 || c == 0x2029 || c < 0x20 || c == 0x7f)
    return false;
  // The data file is Shift_JIS: a character it cannot hold would be lost.
  const QString one = QString::fromUcs4(&c, 1);
  // Each character is encoded alone. One that has no Shift_JIS form is dropped rather than
  // replaced.
  return Utf8ToCp932(one.toStdString()).has_value();
}

// This counts code points, not UTF-16 units. A character outside the BMP counts once, so a
// two-unit character plus "a" gives 2.
qsizetype CharCount(const QString& s) { return s.toUcs4().size(); }

}  // namespace

QString CleanComment(const QString& text) {
  QList<char32_t> kept;
  for (char32_t c : text.toUcs4()) {
    // Only kept characters count toward the limit. A 30-character text with 5 commas keeps all 25
    // of the others.
    if (kept.size() >= kCommentMaxLength) break;
    if (Allowed(c)) kept.push_back(c);
  }
  return QString::fromUcs4(kept.constData(), kept.size());
}

QString ModificationTimeText(const std::string& path) {
  const QFileInfo fi(QString::fromStdString(path));
  if (path.empty() || !fi.exists()) return QString();
  return fi.lastModified().toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

CommentEdit::CommentEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  connect(this, &QPlainTextEdit::textChanged, this, &CommentEdit::Enforce);
}

void CommentEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->ignore();  // the dialog's default button
    return;
  }
  const QString typed = event->text();
  // Keys with no printable text, such as Backspace and the arrows, pass straight to the base
  // class.
  if (!typed.isEmpty() && typed.at(0).isPrint()) {
    const QString clean = CleanComment(typed);
    // Typing replaces the selection, so its length is given back. With 20 characters in the box
    // and 3 selected, room is 25 - 20 + 3 = 8.
    const qsizetype room =
        kCommentMaxLength - CharCount(toPlainText()) + CharCount(textCursor().selectedText());
    // A key whose text contains a refused character, or does not fit, is accepted and swallowed,
    // so nothing is inserted and it does not reach the dialog.
    if (clean != typed || CharCount(clean) > room) {
      event->accept();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void CommentEdit::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  QTextCursor cursor = textCursor();
  const qsizetype room =
      kCommentMaxLength - CharCount(toPlainText()) + CharCount(cursor.selectedText());
  QString clean = CleanComment(source->text());
  const auto chars = clean.toUcs4();
  // The cut is made on code points so a surrogate pair is never split. Room is clamped at zero, so
  // a negative room only replaces the selection with nothing.
  if (chars.size() > room) clean = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), std::max<qsizetype>(room, 0));
  cursor.insertText(clean);
  setTextCursor(cursor);
}

// Whatever got past the key and paste handlers (input methods, undo of a
// foreign edit) is cleaned here.
void CommentEdit::Enforce() {
  // setPlainText emits textChanged again. The flag stops that signal from re-entering this method.
  if (enforcing_) return;
  const QString text = toPlainText();
  const QString clean = CleanComment(text);
  if (clean == text) return;
  enforcing_ = true;
  // The old cursor position is clamped to the cleaned length so setPosition stays in range.
  const int pos = std::min<int>(textCursor().position(), int(clean.size()));
  setPlainText(clean);
  QTextCursor c = textCursor();
  c.setPosition(pos);
  setTextCursor(c);
  enforcing_ = false;
}

FileInfoDialog::FileInfoDialog(DesignCase& designCase, WorkingState& state, QWidget* parent)
    : QDialog(parent), case_(designCase), state_(state) {
  setObjectName(QStringLiteral("FileInfoDialog"));
  setWindowTitle(QStringLiteral("ﾌｧｲﾙ情報"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  CentreAndEndWaitOnFirstShow(this);
  setFont(DialogFont());

  auto label = [this](const char* text, int x, int y, int w, int h) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setGeometry(TwipsToPx(x), TwipsToPx(y), TwipsToPx(w), TwipsToPx(h));
  };
  auto readOnly = [this](int x, int y, const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    // The read-only boxes take no focus, so Tab moves only between the comment box and the
    // buttons.
    e->setFocusPolicy(Qt::NoFocus);
    e->setBackgroundRole(QPalette::Button);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    e->setPalette(p);
    e->setGeometry(TwipsToPx(x), TwipsToPx(y), TwipsToPx(2892), TwipsToPx(300) + 2);
    return e;
  };
  label("ﾌｧｲﾙ名：", 120, 180, 972, 252);
  fileNameBox_ = readOnly(1260, 180, "fileNameBox");
  label("更新日時：", 84, 540, 1032, 252);
  timeBox_ = readOnly(1260, 540, "timeBox");
  label("ｺﾒﾝﾄ：", 120, 900, 972, 252);
  commentBox_ = new CommentEdit(this);
  commentBox_->setObjectName(QStringLiteral("commentBox"));
  commentBox_->setGeometry(TwipsToPx(1260), TwipsToPx(900), TwipsToPx(2900), TwipsToPx(720));

  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setGeometry(TwipsToPx(2580), TwipsToPx(1740), TwipsToPx(732), TwipsToPx(372));
  // Enter, which CommentEdit ignores, reaches this default button. Cancel is kept off auto-default
  // so focus on it does not take Enter.
  okButton_->setDefault(true);
  okButton_->setAutoDefault(true);
  cancelButton_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  cancelButton_->setGeometry(TwipsToPx(3420), TwipsToPx(1740), TwipsToPx(732), TwipsToPx(372));
  cancelButton_->setAutoDefault(false);
  connect(okButton_, &QPushButton::clicked, this, &FileInfoDialog::Ok);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  setFixedSize(TwipsToPx(4290), TwipsToPx(2232));
  // The boxes are filled once here, so they hold values before the first show. showEvent fills
  // them again so a reopened dialog shows the current state.
  Fill();
}

void FileInfoDialog::Fill() {
  fileNameBox_->setText(QString::fromStdString(state_.LoadedFileName));
  timeBox_->setText(ModificationTimeText(state_.LoadedFilePath));
  // The cleaned text is remembered so that Ok can tell whether the user edited the box.
  shown_ = CleanComment(QString::fromStdString(case_.FileComment));
  commentBox_->setPlainText(shown_);
}

void FileInfoDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Fill();
  commentBox_->setFocus();
  commentBox_->moveCursor(QTextCursor::End);
}

void FileInfoDialog::Ok() {
  // A comment from a file that the box cannot show whole stays as it was
  // unless the user edits it.
  if (commentBox_->toPlainText() == shown_) {
    accept();
    return;
  }
  // The text is cleaned again before it is stored, and the case is marked modified only when the
  // stored comment actually differs.
  const std::string comment = CleanComment(commentBox_->toPlainText()).toStdString();
  if (comment != case_.FileComment) {
    case_.FileComment = comment;
    state_.Modified = -1;
  }
  accept();
}

}  // namespace kelmu
