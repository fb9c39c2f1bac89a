; Shows the PIC16C71's PORTA inputs on PORTB, with a table at the top of its
; 1K words; unprotected, so that a read gives the program back.
        processor 16c71
        #include <p16c71.inc>

        __CONFIG _CP_OFF & _WDT_ON & _PWRTE_ON & _HS_OSC
        __IDLOCS 0x71C3

        org     0x000
        goto    start

        org     0x004
        retfie

start   bsf     STATUS, RP0
        movlw   0x03
        movwf   ADCON1 ^ 0x80
        clrf    TRISB ^ 0x80
        bcf     STATUS, RP0
loop    movf    PORTA, W
        andlw   0x0F
        call    table
        movwf   PORTB
        clrwdt
        goto    loop

        org     0x3F0
table   addwf   PCL, F
        retlw   0x3F
        retlw   0x06
        retlw   0x5B
        retlw   0x4F
        retlw   0x66
        retlw   0x6D
        retlw   0x7D
        retlw   0x07
        retlw   0x7F
        retlw   0x6F
        retlw   0x77
        retlw   0x7C
        retlw   0x39
        retlw   0x5E
        retlw   0x79
        end
