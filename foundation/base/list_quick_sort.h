#pragma once
// The quicksort on indexes that every integer list uses. Items with equal keys end up in the
// order this exact scheme gives, which stored selections and callers see, so it is not
// replaced by std::sort.

namespace qv {

// compare(i, j) < 0 when item i belongs before item j; exchange(i, j) swaps two items.
template <typename Compare, typename Exchange>
void ListQuickSort(int L, int R, Compare& compare, Exchange& exchange) {
  int I = 0;
  do {
    I = L;
    int J = R;
    int P = (L + R) / 2;
    do {
      while (compare(I, P) < 0) ++I;
      while (compare(J, P) > 0) --J;
      if (I <= J) {
        if (I != J) exchange(I, J);
        // The pivot index follows the item it pointed to.
        if (P == I)
          P = J;
        else if (P == J)
          P = I;
        ++I;
        --J;
      }
    } while (I <= J);
    if (L < J) ListQuickSort(L, J, compare, exchange);
    L = I;
  } while (I < R);
}

}  // namespace qv
