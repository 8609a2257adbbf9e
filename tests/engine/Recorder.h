/*
 * Gives tests a component whose lifecycle hooks all write to one static journal, so the order of
 * calls across several objects reads as a single list. A test sets label to tell objects apart,
 * then takes the journal to compare it.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Schema.h"

// Writes "label:Hook" for every lifecycle call into one shared journal.
class Recorder : public Behaviour {
public:
    std::string label;
    static inline std::vector<std::string> journal;
    // Static like the journal, so it stays set for later instances until a test clears it.
    static inline bool destroySelfInAwake = false;

    static void Describe(Schema<Recorder>& s) {
        s.Field("label", &Recorder::label);
        s.Method("Ping", &Recorder::Ping);
    }
    void Ping() { Note("Ping"); }

protected:
    void Awake() override {
        Note("Awake");
        if (destroySelfInAwake) Destroy(gameObject());
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { journal.push_back(label + ":" + hook); }
};

inline std::vector<std::string> TakeJournal() {
    std::vector<std::string> out;
    // Swapping empties the journal, so the next call returns only newer entries.
    out.swap(Recorder::journal);
    return out;
}
