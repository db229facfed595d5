#pragma once

// The waiting cursor for as long as the object lives: a reading of the
// catalogue or of a file that keeps the window thread busy.
class CursoreAttesa
{
public:
    CursoreAttesa();
    ~CursoreAttesa();
    CursoreAttesa(const CursoreAttesa &) = delete;
    CursoreAttesa &operator=(const CursoreAttesa &) = delete;
};
