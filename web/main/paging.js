// How many captures one page of the library listing holds. The back end's
// search answers at most this many at a time: its build reads the number from
// this line (src/CMakeLists.txt), so the listing and the search cannot drift.
export const PAGE_SIZE = 100;
