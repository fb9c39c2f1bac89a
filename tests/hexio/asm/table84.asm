; A PIC16C84 program whose data EEPROM table is written as RETLW words, the
; way a C compiler lays out a constant table at 0x2100: each cell's byte in
; the low half, the RETLW opcode (0x34) in the high half.
        processor 16c84
        #include <p16c84.inc>

        __CONFIG _CP_OFF & _WDT_OFF & _PWRTE_ON & _HS_OSC

        org     0x000
        goto    main
main    movlw   0x5A
        movwf   PORTB
        goto    main

        org     0x2100
        retlw   0x12
        retlw   0x34
        retlw   0xFE
        dw      0x3456, 0x3478
        retlw   0x00
        end
