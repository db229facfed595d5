#pragma once

#include "SecondoSguardo.h"

#include <QtGlobal>

#include <utility>
#include <vector>

// Pairs of smooth pictures (sky, calm water, mist) proposed by their rough
// layout of light and colour. Such a picture has too few corners for the
// features' words, and a crop or a turn of it moves its hash far: copies lie
// 12 to 24 bits apart and more. Their rough colours, each channel brought to
// one mean and spread (a cast, a faded or brightened scan), stay close. Each
// picture is proposed with its few nearest neighbours among those found
// near it along several random directions: no pair of all is compared, so a
// large collection stays quick.
namespace ProposteLisce {

// Neighbours proposed for each picture, at most.
inline constexpr int kPerVoce = 4;

// The nearest pairs among the pictures given (null: no part), each pair
// once as (a, b) with a < b, ordered.
std::vector<std::pair<quint32, quint32>> proposte(const std::vector<const SecondoSguardo::Descrittore *> &descrittori,
                                                  int perVoce = kPerVoce);

} // namespace ProposteLisce
