// The six buy actions of the store page; they do nothing in this game.
#pragma once

#include "platform/component.h"

class Store : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<Store>& t) {
        t.operation("Buy1", &Store::Buy1)
            .operation("Buy2", &Store::Buy2)
            .operation("Buy3", &Store::Buy3)
            .operation("Buy4", &Store::Buy4)
            .operation("Buy5", &Store::Buy5)
            .operation("Buy6", &Store::Buy6);
    }
    void Buy1() {}
    void Buy2() {}
    void Buy3() {}
    void Buy4() {}
    void Buy5() {}
    void Buy6() {}
};
