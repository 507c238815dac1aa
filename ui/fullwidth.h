// Numbers typed with the input method on: the full-width digits, full stop,
// minus and plus (and the minus sign U+2212) read as their ASCII forms, so a
// box's own rules see "1.5" where the user typed "１．５".
#pragma once

#include <QPointer>
#include <QString>
#include <QValidator>

class QLineEdit;

namespace kelmu {

// The text with those characters replaced one for one; the rest unchanged.
QString FullWidthToAscii(QString text);

// Rewrites the text as above, then leaves the decision to the box's own
// validator, if it has one.
class FullWidthNumberValidator : public QValidator {
 public:
  FullWidthNumberValidator(QObject* parent, const QValidator* inner);
  State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

 private:
  QPointer<const QValidator> inner_;
};

// Puts the rewriting in front of the box's current validator (set that first).
void ReadFullWidthNumbers(QLineEdit* box);

}  // namespace kelmu
