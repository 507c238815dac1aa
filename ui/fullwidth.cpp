/*
 * Rewrites full-width digits, full stop, minus and plus as ASCII, one character for one, before a
 * line edit's existing validator judges the text. ReadFullWidthNumbers wraps whatever validator
 * the box has at that moment, so that validator must be set first.
 */
#include "ui/fullwidth.h"

#include <QLineEdit>

namespace kelmu {

QString FullWidthToAscii(QString text) {
  for (QChar& ch : text) {
    const char16_t c = ch.unicode();
    // The full-width digits are contiguous like ASCII's, so '３' maps to '0' + 3.
    if (c >= u'０' && c <= u'９') ch = QChar(u'0' + (c - u'０'));
    else if (c == u'．') ch = QChar(u'.');
    else if (c == u'－' || c == u'−') ch = QChar(u'-');
    else if (c == u'＋') ch = QChar(u'+');
  }
  return text;
}

FullWidthNumberValidator::FullWidthNumberValidator(QObject* parent, const QValidator* inner)
    : QValidator(parent), inner_(inner) {}

QValidator::State FullWidthNumberValidator::validate(QString& input, int& pos) const {
  // One character for one: the cursor stays where it was.
  input = FullWidthToAscii(input);
  // With no inner validator, any text is Acceptable.
  return inner_ ? inner_->validate(input, pos) : Acceptable;
}

void FullWidthNumberValidator::fixup(QString& input) const {
  input = FullWidthToAscii(input);
  if (inner_) inner_->fixup(input);
}

void ReadFullWidthNumbers(QLineEdit* box) {
  box->setValidator(new FullWidthNumberValidator(box, box->validator()));
}

}  // namespace kelmu
