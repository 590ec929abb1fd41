/*
 * One constant table pairs each page's names with a function that constructs it, and PageNames
 * derives its list from that table.
 */
#include "pages/pagetable.h"

#include "pages/agents.h"
#include "pages/models.h"
#include "pages/settings.h"
#include "pages/update.h"

#include <QCoreApplication>

namespace {

// A constructor has no address to store, so each page type's instantiation of this stands in the
// table.
template <typename TKind> TPage *Make(TPageHost &host, QWidget *parent)
{
    return new TKind(host, parent);
}

constexpr TPageKind kPages[] = {
    {"settings", QT_TRANSLATE_NOOP("TPageTable", "Settings"), &Make<TSettingsPage>},
    {"models", QT_TRANSLATE_NOOP("TPageTable", "Local models"), &Make<TModelsPage>},
    {"update", QT_TRANSLATE_NOOP("TPageTable", "Update"), &Make<TUpdatePage>},
    {"agents", QT_TRANSLATE_NOOP("TPageTable", "Agents"), &Make<TAgentsPage>},
};

} // namespace

std::span<const TPageKind> PageTable()
{
    return kPages;
}

QList<TPageName> PageNames()
{
    QList<TPageName> names;
    // The table holds untranslated captions, fixed at compile time; each call looks them up in the
    // language then installed.
    for (const TPageKind &kind : PageTable())
        names.append({QString::fromLatin1(kind.TabName),
                      QCoreApplication::translate("TPageTable", kind.Caption)});
    return names;
}
