#include "Tierpick.h"

#include "PluginIds.h"
#include "SelectionUIService.h"
#include "TierpickLog.h"

#include <QByteArray>
#include <QSysInfo>

namespace {
const char kSource[] = "src/Tierpick/Tierpick";

void called(const char* operation)
{
    CLOG_DEBUG(tierpickLog, "%s: %s called", kSource, operation);
}

// The compiler and its major version, from the macros of the compiler that
// builds this plug-in.
QByteArray compilerWord()
{
#if defined(Q_CC_CLANG)
    // Tested before GNU because Clang defines Q_CC_GNU as well.
    return "clang-" + QByteArray::number(__clang_major__);
#elif defined(Q_CC_GNU)
    return "g++-" + QByteArray::number(__GNUC__);
#elif defined(Q_CC_MSVC)
    // Drops the minor digits: 1939 / 100 gives 19.
    return "msvc-" + QByteArray::number(_MSC_VER / 100);
#else
    return "unknown-compiler";
#endif
}

// The build key: architecture, operating system, compiler, configuration.
QByteArray buildKey()
{
    // Four words parted by single spaces, for example "x86_64 linux g++-13 full-config".
    return QSysInfo::buildCpuArchitecture().toLatin1() + ' ' + QSysInfo::kernelType().toLatin1() + ' '
        + compilerWord() + " full-config";
}
}

// Qt's verification text: the pattern, the Qt version built against, the
// build type and the build key.
extern "C" Q_DECL_EXPORT const char* qt_plugin_query_verification_data()
{
    // Static, so the returned pointer stays valid after the call; the text is put together once,
    // on the first call.
    static const QByteArray data = "pattern=QT_PLUGIN_VERIFICATION_DATA\n"
                                   "version=" QT_VERSION_STR "\n"
                                   "debug=false\n"
                                   "buildkey=" + buildKey();
    return data.constData();
}

Tierpick::Tierpick() { called("Tierpick"); }
// The service is not deleted here; it lives until SelectionUIService::Destroy.
Tierpick::~Tierpick() { called("~Tierpick"); }

void Tierpick::Release() { called("Release"); }

int Tierpick::GetLastError()
{
    called("GetLastError");
    return 0;
}

bool Tierpick::Init()
{
    return SelectionUIService::instance()->Init();
}

int Tierpick::GetPluginType()
{
    called("GetPluginType");
    return 0;
}

QString Tierpick::GetCLSID()
{
    called("GetCLSID");
    return QLatin1String(Clsid::Tierpick);
}

int Tierpick::GetVersion()
{
    called("GetVersion");
    return 0;
}

QString Tierpick::GetPluginName()
{
    called("GetPluginName");
    return QStringLiteral("Tierpick");
}

bool Tierpick::IsAllowRelease()
{
    called("IsAllowRelease");
    return false;
}

bool Tierpick::QueryInterface(int nInterface, QObject** ppOut)
{
    called("QueryInterface");
    // On refusal *ppOut keeps its old value. On success it points to the shared service, which the
    // caller does not own.
    if (!ppOut || nInterface != InterfaceNo::Service)
        return false;
    *ppOut = SelectionUIService::instance();
    return true;
}

bool Tierpick::ShowWindow(QWidget* pParent, QRect& rect)
{
    return SelectionUIService::instance()->ShowWindow(pParent, rect);
}

int Tierpick::DoModal()
{
    // Has an effect only if no service exists yet: it creates one, without a panel.
    SelectionUIService::instance();
    return 0;
}

void Tierpick::Hide()
{
    SelectionUIService::instance()->Hide();
}

void Tierpick::FitSize(QRect& rect)
{
    SelectionUIService::instance()->FitSize(rect);
}

bool Tierpick::IsReady()
{
    called("IsReady");
    return false;
}

// The panel, once built, shows its texts in the language Change has now.
// Silent, and it never creates the service.
bool Tierpick::ChangeLang(const QString& strLang)
{
    if (strLang.isEmpty())
        return false;
    if (SelectionUIService* service = SelectionUIService::existing())
        service->Retranslate();
    return true;
}

void Tierpick::OnDestroy() { called("OnDestroy"); }
void Tierpick::UnSDKRegisterEvent() { called("UnSDKRegisterEvent"); }

int Tierpick::Notify(unsigned int, unsigned int, unsigned int)
{
    SelectionUIService::instance();
    return 0;
}
