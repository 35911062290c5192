// The smallest Qt 6 Widgets program shaped like the gadget: a frameless 266 x 316 window with two
// labels, one updated by a 500 ms timer and one by a 200 ms timer. bench_idle.sh measures it next
// to the gadget as the baseline of start-up time, idle processor use and peak memory.

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::Tool);
    window.setFixedSize(266, 316);
    auto* layout = new QVBoxLayout(&window);
    auto* clock = new QLabel(&window);
    auto* counter = new QLabel(&window);
    layout->addWidget(clock);
    layout->addWidget(counter);
    layout->addStretch();

    QTimer slow;
    QObject::connect(&slow, &QTimer::timeout, [clock] {
        clock->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm;ss")));
    });
    slow.start(500);
    int ticks = 0;
    QTimer fast;
    QObject::connect(&fast, &QTimer::timeout, [counter, &ticks] { counter->setText(QString::number(++ticks % 100)); });
    fast.start(200);

    window.move(0, 0);
    window.show();
    return app.exec();
}
