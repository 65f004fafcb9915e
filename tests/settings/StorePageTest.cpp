#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "common/EnvironmentTest.h"
#include "common/ModalDialog.h"
#include "common/ServerStore.h"
#include "common/TestRegistry.h"
#include "platform/Locale.h"
#include "platform/ObjectStore.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "settings/OptionsSheet.h"
#include "settings/StoreChoice.h"
#include "settings/StorePage.h"

using namespace tempolatch;
using namespace tempolatch::test;

// Connecting a profile to a server store and back to its file: what is
// kept (never a password), what the Options sheet's Store page offers and
// refuses.
class StorePageTest : public EnvironmentTest {
    Q_OBJECT

    // What the Store page is set to in the sheet, and what OK did.
    OptionsOutcome runSheet(const std::function<void(StorePage*)>& choose,
                            QString* problem = nullptr) {
        onNextModalOf<OptionsSheet>([&](OptionsSheet* sheet) {
            StorePage* page = sheet->storePage();
            choose(page);
            sheet->findChild<QDialogButtonBox*>(QStringLiteral("buttons"))
                ->button(QDialogButtonBox::Ok)
                ->click();
            if (problem && sheet->isVisible()) {
                *problem = page->findChild<QLabel*>(QStringLiteral("storeProblem"))->text();
                QCOMPARE(sheet->pages()->currentWidget(), page);
            }
        });
        return runOptionsSheet(m_env->context(), nullptr);
    }
    static void chooseServer(StorePage* page, const QString& address) {
        page->findChild<QRadioButton*>(QStringLiteral("serverStore"))->setChecked(true);
        page->addressEdit()->setText(address);
    }

private Q_SLOTS:
    void init() {
        EnvironmentTest::init();
        storechoice::apply(m_env->registry());
    }
    void cleanup() {
        platform::Profile::setStore(QString());
        EnvironmentTest::cleanup();
    }

    // The address is kept without its password, in the URL or its query;
    // this run goes on with it as typed. Back to the file forgets it.
    void keptWithoutPassword() {
        const QString typed = QStringLiteral(
            "postgresql://ann:s3cret@db.example/team?sslmode=require&password=s3cret");
        QVERIFY(storechoice::keep(m_env->registry(), typed));
        QCOMPARE(storechoice::kept(m_env->registry()),
                 QStringLiteral("postgresql://ann@db.example/team?sslmode=require"));
        QCOMPARE(platform::Profile::storeAddress(), typed);
        const auto raw = m_env->registry().readRaw(QString::fromLatin1(platform::Registry::AppKey),
                                                   QStringLiteral("Store"));
        QVERIFY(raw);
        QVERIFY(!raw->second.contains("s3cret"));

        // The next start opens the kept address.
        platform::Profile::setStore(QString());
        storechoice::apply(m_env->registry());
        QCOMPARE(platform::Profile::storeAddress(), storechoice::kept(m_env->registry()));

        QVERIFY(storechoice::keep(m_env->registry(), QString()));
        QCOMPARE(storechoice::kept(m_env->registry()), QString());
        QVERIFY(platform::Profile::storeIsFile());
    }

    // OK with an address that is not a server's stays on the page and
    // says why; a good one is kept and reported as a change of store.
    void sheetRefusesWhatIsNoServerAddress() {
        QString problem;
        OptionsOutcome outcome = runSheet(
            [](StorePage* page) { chooseServer(page, QStringLiteral("db.example")); }, &problem);
        QVERIFY(!outcome.accepted);
        QVERIFY(problem.contains(QStringLiteral("postgresql://")));
        QCOMPARE(storechoice::kept(m_env->registry()), QString());

        outcome = runSheet([](StorePage* page) {
            chooseServer(page, QStringLiteral("postgresql://db.example/team"));
        });
        QVERIFY(outcome.accepted);
        QVERIFY(outcome.storeChanged);
        QCOMPARE(storechoice::kept(m_env->registry()),
                 QStringLiteral("postgresql://db.example/team"));

        // Unchanged: no new store to open.
        outcome = runSheet([](StorePage*) {});
        QVERIFY(outcome.accepted);
        QVERIFY(!outcome.storeChanged);

        outcome = runSheet([](StorePage* page) {
            page->findChild<QRadioButton*>(QStringLiteral("fileStore"))->setChecked(true);
        });
        QVERIFY(outcome.storeChanged);
        QVERIFY(platform::Profile::storeIsFile());
    }

    // --store or TEMPOLATCH_STORE name this run's store: the page shows it
    // and offers no choice, and the profile's choice is left alone.
    void storeGivenForTheRunIsOnlyShown() {
        QVERIFY(storechoice::keep(m_env->registry(), QStringLiteral("postgresql://a/kept")));
        platform::Profile::setStore(QStringLiteral("postgresql://b/given"));
        storechoice::apply(m_env->registry());
        QVERIFY(storechoice::givenForThisRun());
        QCOMPARE(platform::Profile::storeAddress(), QStringLiteral("postgresql://b/given"));
        Settings settings;
        OptionsSheet sheet(settings, {}, m_env->registry());
        QVERIFY(!sheet.storePage()->addressEdit()->isEnabled());
        QVERIFY(sheet.storePage()
                    ->findChild<QLabel*>(QStringLiteral("givenStore"))
                    ->text()
                    .contains(QStringLiteral("postgresql://b/given")));
        platform::Profile::setStore(QString());
        storechoice::apply(m_env->registry());
    }

    // The address's sslmode reaches libpq, which checks it (the tests'
    // server listens on a socket folder only, where libpq uses no SSL).
    void sslModeReachesTheClientLibrary() {
        QString why;
        const QString server = ServerStore::serverAddress(&why);
        if (server.isEmpty())
            QSKIP(qPrintable(why));
        QString error;
        auto store = platform::ObjectStore::open(server + QStringLiteral("&sslmode=sometimes"),
                                                 platform::ObjectStore::Access::ReadWrite,
                                                 platform::Locale::collationName(), &error);
        QVERIFY(!store);
        QVERIFY2(error.contains(QStringLiteral("sslmode")), qPrintable(error));
    }
};

TEMPOLATCH_TEST(StorePageTest);
#include "StorePageTest.moc"
