// A toolbar definition file read by ToolBarLogic::GetXmlData, as the main
// frame reads its own. No container runs, so only the buttons that name no
// plug-in are taken; none may carry a button yet.
#include "FuzzApp.h"
#include "ToolBarLogic.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return fuzz::start(argc, argv, fuzz::AppKind::Core);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::appFile(QStringLiteral("plugins/Fuzz/ToolBar.xml"));
    fuzz::writeFile(path, fuzz::bytes(data, size));
    QList<ToolItem> items;
    bool groupInGroup = false;
    ToolBarLogic::GetXmlData(path, items, groupInGroup, QString());
    for (const ToolItem& item : qAsConst(items)) {
        FUZZ_CHECK(!item.m_pButton, "an item read from a file has a button");
        FUZZ_CHECK(item.m_bSearch == item.m_strResource.contains(QLatin1String("SEARCH")),
                   "the search flag of %s does not follow its resource", qPrintable(item.m_strResource));
    }
    return 0;
}
