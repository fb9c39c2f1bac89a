; Reads channel 0 of the PIC16C71 converter and copies the result to PORTB.
        processor 16c71
        #include <p16c71.inc>

        __CONFIG _CP_ON & _WDT_OFF & _PWRTE_ON & _RC_OSC

        org     0x000
        goto    start

        org     0x010
start   bsf     STATUS, RP0
        clrf    TRISB ^ 0x80
        clrf    ADCON1 ^ 0x80
        bcf     STATUS, RP0
        movlw   0x81
        movwf   ADCON0
conv    bsf     ADCON0, GO
busy    btfsc   ADCON0, GO
        goto    busy
        movf    ADRES, W
        movwf   PORTB
        goto    conv

        org     0x3FF
        goto    start
        end
