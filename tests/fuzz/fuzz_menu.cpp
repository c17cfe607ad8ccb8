// A plug-in's menu definition file, plugins/<plug-in>/<file> of the
// application folder, read by MenuParse with and without an operator whose
// customize section applies (picked from the input's length); the tree it
// builds is walked as the menu builder walks it.
#include "FuzzApp.h"
#include "MenuParse.h"
#include "sdk_control.h"

namespace {
void walk(QList<MENU::MenuXmlInfo*>* entries)
{
    FUZZ_CHECK(entries, "a menu without an entry list");
    for (MENU::MenuXmlInfo* entry : *entries) {
        FUZZ_CHECK(entry, "a null entry");
        const int type = entry->GetMenuType();
        FUZZ_CHECK(type == MENU::ITEM || type == MENU::POPUP || type == MENU::SEPERATOR, "an entry of type %d", type);
        QString name, parent;
        entry->GetMenuName(name);
        entry->GetPopupParent(parent);
        entry->GetMenuTextID();
        if (type == MENU::POPUP)
            walk(entry->GetPopupMenuList());
    }
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return fuzz::start(argc, argv, fuzz::AppKind::Core);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DVKT_Control_SetCustomizeName(size & 1 ? "canopy-demo" : "");
    fuzz::writeFile(fuzz::appFile(QStringLiteral("plugins/Fuzz/Menu.xml")), fuzz::bytes(data, size));
    MENU::MenuParse parse(QStringLiteral("Fuzz"), QStringLiteral("Menu.xml"));
    for (MENU::STMENUINFO* menu : *parse.GetMenuInfoList()) {
        FUZZ_CHECK(menu, "a null menu");
        walk(menu->m_pMenuXmlInfoList);
    }
    return 0;
}
