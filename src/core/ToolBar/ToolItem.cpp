/*
 * Copies the attributes and derives the search flag with a case-sensitive match, so "Search" does
 * not set it.
 */
#include "ToolItem.h"

ToolItem::ToolItem(int id, const QString& resource, const QString& enabledIcon, const QString& disabledIcon)
    : m_nId(id),
      m_strResource(resource),
      m_strEnabledIcon(enabledIcon),
      m_strDisabledIcon(disabledIcon),
      m_bSearch(resource.contains(QLatin1String("SEARCH"), Qt::CaseSensitive))
{
}
