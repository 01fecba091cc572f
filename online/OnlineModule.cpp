// The online module: QtNetwork (with its proxy and Kerberos libraries) is
// loaded with it, when the first update check starts.
#include "CUpdateCheck.h"
#include "ZvOnDemand.h"

#include <QtGlobal>

namespace {
constexpr int kUpdateAddressString = 111;

class OnlineService : public ZvOnlineService {
public:
    void CheckNow(QWidget* owner) override {
        CUpdateCheck check;
        check.CheckForUpdateById(kUpdateAddressString, owner, false);
    }
    void StartQuietCheck(QWidget* page) override { StartQuietUpdateCheck(page); }
};
} // namespace

extern "C" Q_DECL_EXPORT void* zv_module_entry(const ZvModuleHost* host) {
    if (host == nullptr || host->abi != kZvModuleAbi) {
        return nullptr;
    }
    // The module's own copy of the hooks passes everything on to the program's.
    SetZvMessageBoxHook(host->messageBox);
    SetZvOpenUrlHook(host->openUrl);
    static OnlineService service;
    return static_cast<ZvOnlineService*>(&service);
}
