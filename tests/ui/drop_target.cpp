// A second program on the same display, with a text box that takes drops:
// the target of text dragged out of the program under test. Started as
// `drop_target X Y WIDTH HEIGHT`; says "shown" and its X window once its box
// is on the screen, and the box's text after each change, a line each.
#include <QApplication>
#include <QLineEdit>
#include <QTextStream>
#include <QWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 5) return 2;
  QLineEdit box;
  box.setWindowTitle(QStringLiteral("drop target"));
  box.setGeometry(args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt());
  QTextStream out(stdout);
  QObject::connect(&box, &QLineEdit::textChanged, [&out](const QString& text) {
    out << "text " << text << Qt::endl;
  });
  box.show();
  out << "shown " << box.winId() << Qt::endl;
  return app.exec();
}
