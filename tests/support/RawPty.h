#pragma once
// A pseudo-terminal in raw mode, both ends open: the test plays the device on
// the master side, and the program opens the slave side by its path.

#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

struct RawPty {
    RawPty() {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        path = name;
    }
    ~RawPty() {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    RawPty(const RawPty&) = delete;
    RawPty& operator=(const RawPty&) = delete;

    int master = -1, slave = -1;
    std::string path;
};
