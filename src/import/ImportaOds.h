#pragma once

class LettoreZip;
class Foglio;

// The first table of an OpenDocument spreadsheet: texts, numbers, dates, truth
// values, and rows and cells repeated by count.
namespace ImportaOds {

Foglio leggi(LettoreZip &zip);

} // namespace ImportaOds
