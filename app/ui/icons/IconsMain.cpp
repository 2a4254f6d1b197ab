// Writes the program's icon as the hicolor PNG files a desktop looks for, at build time.
#include "app/ui/AppIcon.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrava-icons FOLDER\n");
        return 2;
    }
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        const QString folder = QString("%1/hicolor/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!QDir().mkpath(folder) || !kestrava::appIconImage(size).save(folder + "/com.veltrane.Kestrava.png"))
            return 1;
    }
    return 0;
}
