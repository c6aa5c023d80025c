// The window's application ends an event's work with a message when the system refuses memory the
// budget allowed, and the program goes on.
#include "ui/window/program_application.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <new>

#include "core/memory/memory_budget.h"
#include "render/error_words.h"
#include "tests/window_fixture.h"

namespace marevisk::testing {
namespace {

// Asks for more than the system gives on the first event of its kind, then works.
class Greedy : public QObject {
  public:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (++seen == 1) throw std::bad_alloc();
        return true;
    }
    int seen = 0;
};

TEST(ProgramApplicationTest, RefusedMemoryInAnEventIsSaidAndTheProgramGoesOn) {
    ASSERT_NE(dynamic_cast<ProgramApplication*>(QCoreApplication::instance()), nullptr);
    Greedy greedy;
    QString message;
    AnswerMessageBox(QMessageBox::Ok, &message);
    QEvent first(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&greedy, &first));
    EXPECT_TRUE(message.contains(QStringLiteral("内存不足")) &&
                message.contains(MemoryAmountWords(MemoryBudget())))
        << message.toStdString();
    QEvent second(QEvent::User);
    EXPECT_TRUE(QCoreApplication::sendEvent(&greedy, &second)) << "the next event is handled";
    EXPECT_EQ(greedy.seen, 2);
}

}  // namespace
}  // namespace marevisk::testing
