#include "engine/Debug.h"

int main() {
    Debug::Log("game");
    return 0;
}
