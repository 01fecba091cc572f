// The online module: QtNetwork (with its proxy and Kerberos libraries) is
// loaded with it, when the first update check starts.
#include "CUpdateCheck.h"
#include "ZvOnDemand.h"

#include <QObject>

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

class OnlineModule : public QObject, public ZvModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZvModule_iid)
    Q_INTERFACES(ZvModule)
public:
    ZvOnlineService* Online() override { return &m_service; }

private:
    OnlineService m_service;
};

#include "OnlineModule.moc"
