/*
 * Installs a plug-in by copying its library and writing its drop-in, and removes both on
 * destruction.
 */
#include "InstalledFixture.h"

#include "CommonUtils.h"
#include "ContainerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const char kLibrary[] = "FixUI.so";
const char kDropIn[] = "config/plugins.d/FixUI.xml";
}

InstalledFixture::InstalledFixture()
{
    // The copy does not overwrite a file already there, and the constructor reports no failure:
    // callers ask installed().
    QFile::copy(QStringLiteral(CANOPY_TEST_DIR "/FixUI.so"), file(kLibrary));
    // Opening a file for writing does not create its folder, so that comes first.
    QDir().mkpath(QFileInfo(file(kDropIn)).absolutePath());
    QFile dropIn(file(kDropIn));
    if (dropIn.open(QIODevice::WriteOnly))
        dropIn.write(ContainerFiles::dropIn(ContainerFiles::plugin("FixUI", "FIXTURE-FixUI", "FixUI", 0, true, true),
                                            "<common><item clsid=\"FIXTURE-FixUI\"/></common>"));
}

InstalledFixture::~InstalledFixture()
{
    QFile::remove(file(kLibrary));
    QFile::remove(file(kDropIn));
}

bool InstalledFixture::installed() const
{
    return QFile::exists(file(kLibrary)) && QFile::exists(file(kDropIn));
}

QString InstalledFixture::file(const char* relative)
{
    return CommonUtils::GetPluginLibraryPath() + QLatin1Char('/') + QLatin1String(relative);
}
