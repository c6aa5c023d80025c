// The floor for start-up: an empty Qt Widgets window of the program's size (740 x 496), with the
// same MAREVISK_QUIT_AFTER_FIRST_PAINT behaviour. Started by startup_bench.
#include <QApplication>
#include <QWidget>

#include "app/first_paint_exit.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    marevisk::QuitAfterFirstPaintIfAsked();
    QWidget window;
    window.setFixedSize(740, 496);
    window.show();
    return QApplication::exec();
}
