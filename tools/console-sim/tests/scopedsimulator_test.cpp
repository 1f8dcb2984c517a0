/*
 * Checks that a Qt serial port opened through the environment variable reaches the simulator, and
 * that the variable gets its earlier value back afterwards.
 */
#include "consolesim/scopedsimulator.h"

#include <QCoreApplication>
#include <QSerialPort>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

QCoreApplication& app() {
    // QCoreApplication keeps references to argc and argv, so they have to live as long as the
    // instance; hence static storage for both.
    static int argc = 1;
    static char name[] = "qk_console_sim_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

// Talks to the simulator the way the program does: Qt serial port, Qt event loop.
TEST(ScopedSimulator, PointsComOneAtTheSimulatorAndServesAQtSerialPort) {
    app();
    // A known earlier value, so that the check after the inner block can tell restoring from
    // merely unsetting.
    qputenv("QK_COM1", "/dev/earlier");
    {
        consolesim::ScopedSimulator console({5});
        ASSERT_EQ(qgetenv("QK_COM1").toStdString(), console.path());
        console->setRegister(5, "0B", "", "03");

        QSerialPort port(QString::fromLocal8Bit(qgetenv("QK_COM1")));
        port.setBaudRate(9600);
        ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
        QByteArray received;
        // readyRead arrives through the event loop, which waitFor runs between its checks; a plain
        // sleep would leave received empty.
        QObject::connect(&port, &QSerialPort::readyRead, [&] { received += port.readAll(); });

        port.write("[050B\r");
        ASSERT_TRUE(consolesim::waitFor([&] { return received.contains('\r'); }));
        EXPECT_EQ(received, QByteArray("[050B03\r"));

        console->setFaults([] { consolesim::Faults f; f.nakCommand = "0B"; return f; }());
        received.clear();
        port.write("[050B01\r");
        // The write is refused, unlike an accepted one, which would bring no answer to wait for.
        ASSERT_TRUE(consolesim::waitFor([&] { return received.contains("NAK"); }));
        EXPECT_EQ(console.frames(), (std::vector<std::string>{"[050B\r", "[050B01\r"}));
        port.close();

        // A condition that stays false has to end in false after the timeout rather than hang.
        EXPECT_FALSE(consolesim::waitFor([] { return false; }, 10ms));
    }
    EXPECT_EQ(qgetenv("QK_COM1"), QByteArray("/dev/earlier"));
    qunsetenv("QK_COM1");
}

}  // namespace
