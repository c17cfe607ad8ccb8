// The default skin's scroll-bar images that the skinned style draws with,
// skin/default/images/<name> as the style names them: each must exist and
// be an image, and its drawing for scaled screens (name@2x.png), where
// there is one, an image of twice its size.
#ifndef CANOPY_CHECK_SKINCHECK_H
#define CANOPY_CHECK_SKINCHECK_H

#include <QString>

class Installation;

class SkinCheck {
public:
    explicit SkinCheck(Installation& installation);

    void run();

private:
    void checkDouble(const QString& file);

    Installation& m_installation;
};

#endif
