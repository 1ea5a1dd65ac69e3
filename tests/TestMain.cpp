// Test entry point: a QApplication on the offscreen platform, so widgets and fonts work headless.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
#ifdef QM_NO_SPOOLER
    // the system's printers stay out of these tests (the spooler tests' printers may come and go while they
    // run): the spooler they see is one that is not there
    qputenv("CUPS_SERVER", QByteArray(QM_NO_SPOOLER));
#endif
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
