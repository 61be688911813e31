#pragma once

namespace parlobox::bench {

/// What one more user costs a manager's client, with the member list and the wall's user picker on screen.
struct CrowdGrowth {
    int smallCrowd = 0;
    int largeCrowd = 0;
    int joins = 0;      ///< Timed at each size.
    double smallMs = 0; ///< The median join, its handling and its repaint, among the small crowd.
    double largeMs = 0;
    bool shown = false; ///< Both lists were on screen throughout.

    double ratio() const { return smallMs > 0 ? largeMs / smallMs : 0; }
    /// A join among the large crowd costs at most three times one among the small.
    bool holds() const { return shown && smallMs > 0 && ratio() <= 3; }
};

/// Needs a QApplication. Runs the development server and one client in this process; the crowd arrives as the
/// server's join notices.
CrowdGrowth measureCrowdGrowth(int smallCrowd = 200, int largeCrowd = 2000, int joins = 200);

} // namespace parlobox::bench
