#pragma once

// Marks the upper halves of the processor's wide vector registers as unused.
// Code of the user interface (and of the libraries under it) may leave them in
// use; a thread inherits that state from the one that starts it, and while it
// lasts the plain code of a long loop runs about twice as slowly. A thread
// that starts a long loop calls this first; elsewhere it does nothing.
void liberaRegistriVettoriali();
