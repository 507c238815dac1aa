/*
 * Provides small helpers that dialogs share. One centres a window on its screen at its first show
 * by the program and drops a wait override cursor. Another is a scoped override cursor, one
 * forwards left clicks on a separate caption widget to a check box, and two build dialog fonts.
 * The two event-filter classes are parented to the widget they serve, so Qt deletes them with it.
 * FirstShow also removes and deletes itself once it has acted.
 */
#include "printing/window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QString>
#include <QWidget>

#include "report/page_document.h"

namespace kelmu {

namespace {

// Parented to the box, so it lives as long as the box whatever the caption it filters.
class CaptionClick : public QObject {
 public:
  explicit CaptionClick(QCheckBox* box) : QObject(box), box_(box) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // Only a left-button release toggles; presses and all other events return false and still
    // reach the caption, while the handled release is consumed.
    if (e->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
      return false;
    box_->toggle();
    box_->setFocus();
    return true;
  }

 private:
  QCheckBox* box_;
};

void CentreOnScreen(QWidget* window) {
  // Falls back to the primary screen while the window has none yet; with no screen at all the
  // window stays where it is.
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // Frame geometry includes the title bar and borders, so the whole frame is centred, and move()
  // takes the frame's top-left corner.
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

class FirstShow : public QObject {
 public:
  explicit FirstShow(QWidget* window) : QObject(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window system's own shows (a restore) are spontaneous.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      auto* window = static_cast<QWidget*>(watched);
      // The filter is removed before deleteLater so no later event reaches it; deleteLater rather
      // than delete because this runs inside its own eventFilter.
      window->removeEventFilter(this);
      CentreOnScreen(window);
      EndWaitCursor();
      deleteLater();
    }
    // Returns false so the window still receives its Show event.
    return false;
  }
};

}  // namespace

// Ownership passes to the window as parent; a second call installs a second filter, and both act
// on the same first show.
void CentreAndEndWaitOnFirstShow(QWidget* window) { new FirstShow(window); }

ScopedCursor::ScopedCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }

ScopedCursor::~ScopedCursor() { QApplication::restoreOverrideCursor(); }

void AttachCaption(QWidget* caption, QCheckBox* box) {
  caption->installEventFilter(new CaptionClick(box));
}

void EndWaitCursor() {
  // Pops one level only, and only when the topmost override is the wait cursor; any other shape,
  // or no override, is left untouched.
  if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
    QApplication::restoreOverrideCursor();
}

QFont DialogFont(double points) {
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                    QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
  font.setPointSizeF(points);
  return font;
}

QFont ReportDialogFont(double points, std::string_view fontName) {
  QFont f;
  try {
    // When ResolveFontFamily throws ReportFontError, f stays a default-constructed QFont and only
    // the size below is applied.
    f = QFont(QString::fromStdString(ResolveFontFamily(fontName)));
  } catch (const ReportFontError&) {
  }
  f.setPointSizeF(points);
  return f;
}

}  // namespace kelmu
