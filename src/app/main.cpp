#include <cstdio>

int main() {
    std::puts("whisker-rain: not playable yet");
    return 0;
}
