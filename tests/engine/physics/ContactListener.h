/*
 * Test behaviour that turns contact callbacks into text, which tests then drain with TakeHeard.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

// Writes "self:Enter:other", "self:Exit:other" and "self:Hit:other" into one shared journal.
class ContactListener : public Behaviour {
public:
    // Static, so entries from every listener land here in call order and outlive the listeners
    // themselves.
    static inline std::vector<std::string> heard;

protected:
    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }
    void OnCollisionEnter(const Collision& c) override { Note("Hit", *c.collider); }

private:
    void Note(const char* what, Collider& other) {
        heard.push_back(gameObject().name + ":" + what + ":" + other.gameObject().name);
    }
};

inline std::vector<std::string> TakeHeard() {
    // The swap empties the journal, so each call returns only what came since the last.
    std::vector<std::string> out;
    out.swap(ContactListener::heard);
    return out;
}
