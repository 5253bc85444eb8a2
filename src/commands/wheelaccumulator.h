#pragma once

namespace tellora {

// Turns wheel angle deltas (eighths of a degree, 120 per notch of a classic wheel) into
// whole notches. High-resolution wheels and touchpads send many small deltas; they add up
// until a full notch. Turning the other way drops what was gathered in the old direction,
// so a reversal responds as quickly as a fresh turn.
class WheelAccumulator {
public:
    static constexpr int kNotch = 120;

    // Adds one delta (positive: away from the user) and returns the signed number of full
    // notches it completes.
    int add(int angleDelta);
    int pending() const { return m_pending; }
    void reset() { m_pending = 0; }

private:
    int m_pending = 0;
};

} // namespace tellora
