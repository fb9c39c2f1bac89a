; A PIC16C74 program spread over its 4K words: a reset vector, an interrupt
; handler, a routine at the start of page 1, a table in the middle of it and
; a last routine in the top two words.
        processor 16c74
        #include <p16c74.inc>

        __CONFIG _CP_OFF & _WDT_ON & _PWRTE_OFF & _HS_OSC
        __IDLOCS 0x0A5F

        org     0x000
        clrf    PCLATH
        goto    main

        org     0x004
isr     bcf     INTCON, T0IF
        retfie

main    movlw   0x08
        movwf   PCLATH
        call    page1
        goto    main

        org     0x800
page1   movlw   0x3C
        movwf   PORTD
        return

        org     0xC00
table   retlw   0x10
        retlw   0x20
        retlw   0x30

        org     0xFFE
last    nop
        sleep
        end
