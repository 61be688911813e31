/*
 * Checks when observers and bindings run: once at first, then on changes to what they read, until
 * the owner goes.
 */
#include "platform/system/Observable.h"

#include "tests/support/Testing.h"

using namespace parlobox;
using testing::ElementsAre;

TEST(Observable, ObserverRunsOnceAtFirstAndThenOnRealChanges) {
    Observable<double> flag = NaN;
    int calls = 0;
    auto owner = std::make_unique<QObject>();
    observe(owner.get(), flag, [&](double) { ++calls; });

    // NaN is unequal to itself, so a plain comparison would see a change here.
    flag = NaN;
    flag = 1;
    flag = 1;
    EXPECT_EQ(calls, 2);

    owner.reset();
    flag = 2;
    EXPECT_EQ(calls, 2);
}

TEST(Observable, BindingFollowsWhicheverRecordIsCurrent) {
    struct Record {
        Observable<int> value;
    };
    const auto first = std::make_shared<Record>(Record{1});
    const auto second = std::make_shared<Record>(Record{10});
    Observable<std::shared_ptr<Record>> current = first;
    std::vector<int> seen;
    QObject owner;
    bindTo(&owner, [&] { seen.push_back(current()->value()); });

    first->value = 2;
    current = second;
    first->value = 3;
    // A copied record must not bring its observers along, or 99 would be seen.
    Record copy = *second;
    copy.value = 99;
    second->value = 11;

    EXPECT_THAT(seen, ElementsAre(1, 2, 10, 11));
}
