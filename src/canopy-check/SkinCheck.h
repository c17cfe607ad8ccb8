// The default skin's scroll-bar images that the skinned style draws with,
// skin/default/images/<name> as the style names them: each must exist and
// be an image.
#ifndef CANOPY_CHECK_SKINCHECK_H
#define CANOPY_CHECK_SKINCHECK_H

class Installation;

class SkinCheck {
public:
    explicit SkinCheck(Installation& installation);

    void run();

private:
    Installation& m_installation;
};

#endif
