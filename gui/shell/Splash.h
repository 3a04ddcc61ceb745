#pragma once

#include <QSplashScreen>

namespace lm {

// The splash window shown while the program starts: a picture drawn here,
// with the program's name and version.
class TSplash : public QSplashScreen
{
    Q_OBJECT
public:
    explicit TSplash(const QString &version);

    static QPixmap Picture(const QString &version);
};

} // namespace lm
