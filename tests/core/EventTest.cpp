/*
 * Tests the Event template by itself, without the hub, on a float payload. Listeners are added as
 * handlers, a raise calls them in the order they were added, and Remove finds an entry by its
 * receiver and operation. The tests cover handlers built from a member pointer and at compile
 * time, and a handler that changes the list while it is being called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"

namespace {

struct Reading {
    const char* who;
    float value;
    bool operator==(const Reading&) const = default;
};

// Shaped like a camera reacting to a sensitivity slider.
class SensitivityListener {
public:
    SensitivityListener(std::vector<Reading>& into, const char* listenerName) : readings(into), name(listenerName) {}
    void OnSensitivityChanged(float value) { readings.push_back({name, value}); }
    // Has the same signature as the real operation, so a handler for it differs in the operation
    // alone.
    void Other(float) {}

private:
    std::vector<Reading>& readings;
    const char* name;
};

TEST(EventTest, FloatEventKeepsOrderAndRemovesByPair) {
    std::vector<Reading> readings;
    SensitivityListener a(readings, "a");
    SensitivityListener b(readings, "b");
    Event<float> onSensitivityChanged;

    onSensitivityChanged.Add({&a, &SensitivityListener::OnSensitivityChanged});
    onSensitivityChanged.Add({&b, &SensitivityListener::OnSensitivityChanged});
    onSensitivityChanged.Raise(0.5f);
    EXPECT_EQ(readings, (std::vector<Reading>{{"a", 0.5f}, {"b", 0.5f}}));

    // Same receiver but another operation: this must leave the list as it is. The next line then
    // removes a, and the raise of 2.0 reaches b alone.
    onSensitivityChanged.Remove({&a, &SensitivityListener::Other});
    onSensitivityChanged.Remove({&a, &SensitivityListener::OnSensitivityChanged});
    readings.clear();
    onSensitivityChanged.Raise(2.0f);
    EXPECT_EQ(readings, (std::vector<Reading>{{"b", 2.0f}}));

    onSensitivityChanged.Remove({&b, &SensitivityListener::OnSensitivityChanged});
    EXPECT_FALSE(onSensitivityChanged.HasHandlers());
    EXPECT_EQ(onSensitivityChanged.Count(), 0u);
}

// Components subscribe with the operation fixed at compile time; a handler made either way
// must still find the one it stands for.
TEST(EventTest, HandlersOfEitherFormMatchByReceiverAndOperation) {
    using H = Handler<float>;
    using L = SensitivityListener;
    std::vector<Reading> readings;
    L a(readings, "a");
    L b(readings, "b");
    struct Case {
        const char* what;
        H added;
        H removed;
        bool removes;
    };
    const Case cases[] = {
        {"compile time, removed by member pointer", H::Of<&L::OnSensitivityChanged>(&a), {&a, &L::OnSensitivityChanged}, true},
        {"member pointer, removed at compile time", {&a, &L::OnSensitivityChanged}, H::Of<&L::OnSensitivityChanged>(&a), true},
        {"other operation", H::Of<&L::OnSensitivityChanged>(&a), H::Of<&L::Other>(&a), false},
        {"other receiver", H::Of<&L::OnSensitivityChanged>(&a), H::Of<&L::OnSensitivityChanged>(&b), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new event for each case, so a handler that was rightly not removed does not carry over
        // into the next one.
        Event<float> event;
        event.Add(c.added);
        readings.clear();
        event.Raise(0.25f);
        // Raised before the removal, to show that a handler of either form really calls its
        // operation.
        EXPECT_EQ(readings, (std::vector<Reading>{{"a", 0.25f}}));
        event.Remove(c.removed);
        EXPECT_EQ(event.Count(), c.removes ? 0u : 1u);
    }
}

// Lists replaced during a raise are freed later; the event's end must free them too (leak check).
TEST(EventTest, ListsRetiredDuringARaiseDieWithTheEvent) {
    struct SelfRemover {
        Event<float>* event;
        int calls = 0;
        void OnSensitivityChanged(float) {
            ++calls;
            // Both calls replace the list that the running raise is still walking, so the old ones
            // have to be kept until later.
            event->Remove({this, &SelfRemover::OnSensitivityChanged});
            event->Add({this, &SelfRemover::OnSensitivityChanged});
        }
    };
    Event<float> event;
    SelfRemover remover{&event};
    event.Add({&remover, &SelfRemover::OnSensitivityChanged});
    event.Raise(1.0f);
    // The entry added again waits for the next raise; if the running one picked it up, the handler
    // would keep calling itself back in.
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
