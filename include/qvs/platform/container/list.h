/*
 * Names std::list for the library; the SList alias is the same doubly linked type.
 */
#pragma once

#include <qvs/platform/utility/string.h>

#include <list>

template <class T>
using coDList = std::list<T>;

using intcoDList = coDList<int>;
using doublecoDList = coDList<double>;
using doublecoSList = coDList<double>;
using utStringcoDList = coDList<utString>;
