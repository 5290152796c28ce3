// The port, IRQ and DMA menus shown after a driver is installed: only what
// the driver's header declares is offered, and a list of one item or none
// takes the header's default without a menu.
#pragma once

#include <cstdint>

#include "setup/sound/driver_file.h"

// The three item lists (DollarLists in NearAlloc blocks of kItemListSize
// bytes) and their item counts: built afresh for each driver, freed by
// FreePortLists at the end of the picker.
struct PortMenusState {
  char* PortItems = nullptr;
  char* IrqItems = nullptr;
  char* DmaItems = nullptr;
  int16_t PortItemCount = 0;
  int16_t IrqItemCount = 0;
  int16_t DmaItemCount = 0;
};
extern PortMenusState portMenusState;
extern char*& PortItems;
extern char*& IrqItems;
extern char*& DmaItems;
extern int16_t& PortItemCount;
extern int16_t& IrqItemCount;
extern int16_t& DmaItemCount;

// The port, IRQ and DMA words of values (a working copy of setupState's) are
// filled in turn; Esc in a menu clears PickerGoOn and the later menus are not
// shown.
void PickPortIrqDma(const PortRange* ranges, uint16_t irqMask, uint16_t dmaMask, int16_t* values,
                    int16_t defaultDma, int16_t defaultIrq, int16_t defaultPort);
void SelectPort(const PortRange* ranges, int16_t* port, int16_t defaultPort);
void SelectIrq(uint16_t irqMask, int16_t* irq, int16_t defaultIrq);
void SelectDma(uint16_t dmaMask, int16_t* dma, int16_t defaultDma);

void FreePortLists();
