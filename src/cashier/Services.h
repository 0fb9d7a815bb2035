#pragma once

#include "core/Clock.h"

// The payment services: everything in which their pages differ.
namespace slot {

/// How the number of a wallet or a card is asked for and checked.
struct WalletForm {
    const char* title;
    const char* line;
    const char* field;
    const char* prompt;
    const char* placeholder; ///< counts as empty
    const char* whenEmpty;
    const char* whenWrong;
    int shortest = 14;
    int longest = 16;
    bool hasCountryCode = false;
};

struct Service {
    const char* page;
    const char* name;
    const char* pstype;
    const WalletForm* wallet = nullptr;
    Duration answerDelay = 2s; ///< of a pay-out
};

inline constexpr WalletForm yandexWallet{.title = "Ваш Юmoney кошелек",
                                         .line = "  Введите номер Юmoney кошелька",
                                         .field = "yandexVallet",
                                         .prompt = "41001**********",
                                         .placeholder = "Номер счета в Юmoney",
                                         .whenEmpty = "Введите номер Юmoney кошелька",
                                         .whenWrong = "Укажите правильный номер Юmoney кошелька"};

inline constexpr WalletForm bankCard{.title = "Номер карты",
                                     .line = "Введите номер карты",
                                     .field = "yandexVallet",
                                     .prompt = "",
                                     .placeholder = "Номер карты",
                                     .whenEmpty = "Введите номер карты",
                                     .whenWrong = "Укажите правильный номер карты"};

inline constexpr WalletForm qiwiWallet{.title = "Ваш QIWI кошелек",
                                       .line = "  Введите номер QIWI без кода страны",
                                       .field = "qiwiVallet",
                                       .prompt = "9112223344",
                                       .placeholder = "Номер Qiwi",
                                       .whenEmpty = "Введите номер Qiwi кошелька",
                                       .whenWrong = "Укажите правильный номер Qiwi кошелька",
                                       .shortest = 10,
                                       .longest = 10,
                                       .hasCountryCode = true};

inline constexpr Service pageVisaPayin{"pageVisaPayin", "visaPage", "visa"};
inline constexpr Service pageYandexPayin{"pageYandexPayin", "yandexPage", "yandex"};
inline constexpr Service pageQiwiPayin{"pageQiwiPayin", "qiwiPage", "qiwi", &qiwiWallet};

inline constexpr Service pageYandexPayout{"pageYandexPayout", "yandexPage", "yandex", &yandexWallet};
inline constexpr Service plasticCardPayout{"plasticCardPayout", "plasticCardPage", "visa", &bankCard};
inline constexpr Service pageQiwiPayout{"pageQiwiPayout", "qiwiPage", "qiwi", &qiwiWallet, 3s};

} // namespace slot
